// Entry point of VEK, the data-type tree generator.
int vek_main(int argc, char** argv);

int main(int argc, char** argv) { return vek_main(argc, argv); }
