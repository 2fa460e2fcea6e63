#pragma once

class DevAccounts;
class DevServer;

// Fills the accounts up to 50 users for the back office's table (after the
// other seeded users): made-up
// phones, nicknames, registration dates, quotas and rights, password "123456".
void seedTableUsers(DevAccounts &accounts);

// The user management: "AdminPersonList" (phone or nickname containing the
// text, sort codes "5"-"9", newest first without one, pages and the count),
// the three changes of a user, "AdminLogUserEdit" (kept with the operator's
// account and the time) and "AdminUserEditHistory" (newest first).
void installUserAdminHandlers(DevServer &server);
