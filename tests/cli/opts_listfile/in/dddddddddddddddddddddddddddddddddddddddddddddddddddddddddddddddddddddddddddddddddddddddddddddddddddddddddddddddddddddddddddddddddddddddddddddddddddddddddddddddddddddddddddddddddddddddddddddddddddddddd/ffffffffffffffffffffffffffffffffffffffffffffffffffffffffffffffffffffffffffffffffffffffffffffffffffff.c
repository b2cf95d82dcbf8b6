/* A lone int with static storage duration, so it lasts for the whole program. */
int x;
