#pragma once

#include <QtGlobal>

class DevServer;

// The operators' side of the users' questions: "AdminQuestionsList" (paged,
// "searchValue" matching the account or the phone, newest first),
// "AdminReplyQuestion" (an operator's message: answered, the user told with
// "NewReplyNotification") and "AdminDeleteQuestion", over the questions of
// DevMessages. Seeds about 50 questions over the seeded users, a few with no
// user id, an unknown phone or no phone. A user's message is pushed as
// "NewMessageNotification" to every operator signed in with the module.
// Install after the user table is seeded.
void installQuestionAdminHandlers(DevServer &server);

// One more message of a user to the operators, rotating over the questions
// of known users (the program's --user-message-every); gives its question id.
qint64 addRotatingUserMessage(DevServer &server);
