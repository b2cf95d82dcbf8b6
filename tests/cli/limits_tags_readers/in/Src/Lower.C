

int omega(void) { return 0; }
int Pi(void) { return 0; }

int rho(void) { return Pi(); }
int Sigma(void) { return 0; }
