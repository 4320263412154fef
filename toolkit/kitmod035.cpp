/*
 * kitmod035.cpp - a module without code: only its version text.
 */
#include "kitmod.h"

KIT_MODULE_VERSION(kitmod035, "Version 3.0.13-071227  Update '07.12.27");
