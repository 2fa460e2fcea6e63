#include "core/session/SessionGuard.h"

#include "core/app/AppContext.h"
#include "core/session/OperatorSession.h"
#include "core/app/Router.h"
#include "core/session/UserSession.h"

#include <QPointer>

void installSessionGuard(AppContext &context)
{
    Router &router = context.get<Router>();
    QPointer<UserSession> user(&context.get<UserSession>());
    QPointer<OperatorSession> admin(&context.get<OperatorSession>());
    router.isUserLoggedIn = [user] { return user && user->isLoggedIn(); };
    router.isOperatorLoggedIn = [admin] { return admin && admin->isSignedIn(); };
}
