/*
 * Pads the person id without cutting: 12345 stays "12345".
 */
#include "screens/home/InvitationCode.h"

QString invitationCodeOf(const std::optional<UserInfo> &user)
{
    if (!user || !user->personId)
        return {};
    return QString::number(*user->personId).rightJustified(4, u'0');
}
