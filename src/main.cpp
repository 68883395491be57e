// Until the application shell exists, zymo has nothing to run.
int main() { return 0; }
