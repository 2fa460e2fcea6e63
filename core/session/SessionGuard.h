#pragma once

class AppContext;

// Points the router's guard at the user and operator sessions of the context.
void installSessionGuard(AppContext &context);
