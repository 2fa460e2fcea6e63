#pragma once

class DevServer;

// Answers "UpdateAccount" (the logged-in account's nickname; one held by
// another account is refused) and "DeleteAccount" (the account is removed).
void installAccountSettingsHandlers(DevServer &server);
