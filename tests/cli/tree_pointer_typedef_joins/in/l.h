/* StkId and StkP are the same type, a pointer to SV; StkPP is a pointer to that pointer. */
typedef union SV {
    int i;
    double d;
} SV;
typedef SV *StkId;
typedef union SV *StkP;
typedef SV **StkPP;
/* node_t can be named before struct node is complete because it is used through a pointer. */
typedef struct node node_t;
typedef node_t *node_p;
struct node { node_p next; };
struct stack { StkId top; StkP base; StkPP slots; };
