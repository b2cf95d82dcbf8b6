/* Through the array typedefs, box holds four points and three enum values by value. */
struct pt { int x; int y; };
typedef struct pt PTS[4], *PPT;
typedef struct pt (*MKPT)(int x, int y);
enum e { A, B };
typedef enum e EA[3];
struct box { PTS corners; EA flags; };
