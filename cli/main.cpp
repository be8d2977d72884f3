// Entry point of the tool. The command-line front end arrives with the
// command framework; until then the program only starts and ends cleanly.
int main() { return 0; }
