// Does nothing: the baseline of scripts/bench.sh.
int main() {}
