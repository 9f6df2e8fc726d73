// A deliberately faulty program for the sanitizer build: it proves that the e2e harness fails
// a test whose program reports a sanitizer error. The fault is chosen on the command line:
// "heap" reads one element past a heap array (AddressSanitizer), "overflow" overflows a signed
// addition (UndefinedBehaviorSanitizer), anything else runs cleanly.
#include <climits>
#include <cstdio>
#include <cstring>

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

// Volatile, so that the compiler can neither see the fault nor fold it away.
volatile int faultIndex = 4;
volatile int faultAddend = 1;

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

int main(int argc, char** argv) {
    const char* fault = argc > 1 ? argv[1] : "none";
    int result = 0;
    if (std::strcmp(fault, "heap") == 0) {
        int* values = new int[4]();
        result = values[faultIndex];
        delete[] values;
    } else if (std::strcmp(fault, "overflow") == 0) {
        int big = INT_MAX;
        result = big + faultAddend;
    }
    std::printf("canary %s %d\n", fault, result);
    return 0;
}
