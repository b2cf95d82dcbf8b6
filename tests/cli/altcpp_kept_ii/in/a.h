/*
 * The guard lets struct a through once, however often it is included.
 */
#ifndef A_H
#define A_H
struct a { int y; }; // note
#endif
