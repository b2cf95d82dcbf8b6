/* A flat structure: its one member is an int, with nothing nested inside. */
struct ok { int x; };
