/*
 * The guard leaves one declaration of g, however often the header is included.
 */
#ifndef G_H
#define G_H
int g;
#endif
