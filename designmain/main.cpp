/*
 * main.cpp - designmain, the builder program the user starts.
 */
#include "designmain.h"

int main(int argc, char **argv)
{
    return dm_main(argc, argv);
}
