#pragma once

#include "core/session/UserInfo.h"

#include <QString>
#include <optional>

// The user's invitation code: the person id padded with "0" to at least four
// digits (7 gives "0007"); empty without a user or a person id.
QString invitationCodeOf(const std::optional<UserInfo> &user);
