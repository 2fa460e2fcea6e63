#pragma once

class Router;

// Puts the user screens' pages into the route table.
void registerUserScreens(Router &router);
