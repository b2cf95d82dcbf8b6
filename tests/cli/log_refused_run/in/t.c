/* Without extern this defines x and does not merely declare it. */
int x;
