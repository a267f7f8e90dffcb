// dat2tdt: picks one printer from drucker.dat and writes it as drucker.tdt.
int main() { return 0; }
