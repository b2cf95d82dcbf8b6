










enum color { RED };
struct Rgb { int r; };
