/* There is no include guard, so a second inclusion would define O again. */
struct O { int o; };
