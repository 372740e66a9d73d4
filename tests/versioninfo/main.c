/* The program of every test executable; only its resources matter. */
int main(void) {
    return 0;
}
