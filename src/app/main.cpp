// Placeholder entry point; replaced by the real one with the desktop runtime.
int main() { return 0; }
