/* COUNT is unsigned long by way of DWORD; BLUE follows GREEN and so is 3. */
typedef unsigned long DWORD;
typedef DWORD COUNT;
enum color { RED, GREEN = 2, BLUE };
typedef struct tagPOINT {
    COUNT x;
    enum color c;
} POINT;
