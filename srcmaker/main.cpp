/*
 * main.cpp - srcmaker, the build-file generator: started by the user
 * without arguments.
 */
#include "prwin.h"

int main(void)
{
    return pr_srcmaker_main();
}
