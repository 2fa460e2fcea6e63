#include "core/SessionGuard.h"

#include "core/AppContext.h"
#include "core/OperatorSession.h"
#include "core/Router.h"
#include "core/UserSession.h"

#include <QPointer>

void installSessionGuard(AppContext &context)
{
    Router &router = context.get<Router>();
    QPointer<UserSession> user(&context.get<UserSession>());
    QPointer<OperatorSession> admin(&context.get<OperatorSession>());
    router.isUserLoggedIn = [user] { return user && user->isLoggedIn(); };
    router.isOperatorLoggedIn = [admin] { return admin && admin->isSignedIn(); };
}
