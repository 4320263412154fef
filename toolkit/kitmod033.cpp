/*
 * kitmod033.cpp - a module without code: its version text and the int named
 * after the module, which is 0.
 */
#include "kitmod.h"

KIT_MODULE_VERSION(kitmod033, "Version 3.0.13-071227  Update '07.12.27");

__attribute__((visibility("default"))) int kitmod033 = 0;
