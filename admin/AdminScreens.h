#pragma once

class Router;

// Puts the back office's pages into the route table: "/admin/login" and "/admin".
void registerAdminScreens(Router &router);
