// The level table tool.
int main() { return 0; }
