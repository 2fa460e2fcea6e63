#pragma once

class DevServer;

// Answers "DeleteCode": the code leaves the logged-in account's subscriptions;
// a code the account does not hold is refused.
void installSubscriptionRemovalHandler(DevServer &server);
