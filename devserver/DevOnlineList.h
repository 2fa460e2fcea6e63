#pragma once

class DevServer;

// "AdminOnlineList": every open "/ws" connection with a logged-in user, with
// the login time and the seconds since.
void installOnlineListHandler(DevServer &server);
