#pragma once

class DevServer;

// The manager accounts are the operators who sign in: "AdminManagerList"
// (without passwords, paged), "AdminAddManager" (adds without "aid": account
// unique, password required; with "aid" changes that manager, a password only
// when sent) and "AdminRemoveManager" (never aid 1; the removed manager's
// tokens and sign-ins end).
void installManagerHandlers(DevServer &server);
