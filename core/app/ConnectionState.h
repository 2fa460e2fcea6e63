#pragma once

// The control channel's state as the screens see it; replaced as a whole.
struct ConnectionState {
    bool connected = false; // the control channel is open
    bool loggedIn = false;  // an automatic re-login has succeeded

    bool operator==(const ConnectionState &) const = default;
};
