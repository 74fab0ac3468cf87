/*
 * Declares one registration function per group of endpoints. The Context is passed by reference
 * and the handlers shown capture it that way, so it must outlive the server.
 */
#pragma once

#include "Context.h"

#include <httplib.h>

// Each group of endpoints registers itself on the server.
void registerGuestRoutes(httplib::Server &server, Context &ctx);
void registerStudentRoutes(httplib::Server &server, Context &ctx);
void registerExamRoutes(httplib::Server &server, Context &ctx);
void registerParentRoutes(httplib::Server &server, Context &ctx);
void registerMediaRoutes(httplib::Server &server, Context &ctx);
void registerChatRoutes(httplib::Server &server, Context &ctx);
void registerProbeRoutes(httplib::Server &server, Context &ctx);
