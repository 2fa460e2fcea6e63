#pragma once

class DevAccounts;
class DevServer;

// Answers "GetRanking" for logged-in callers: the accounts that may invite,
// most invitations first (ties in the order the accounts were made), as many
// as the Body asks for, with the caller's own count. The seeded inviters
// bring ties, one account without a nickname and one whose nickname the
// server holds "\u"-escaped.
void installRankingHandler(DevServer &server);

// Twelve inviters with phones 13500000001 to 13500000012 (password "123456")
// and invitation codes "2001" to "2012".
void seedInviters(DevAccounts &accounts);
