// Overruns a heap block by one byte: the heap check must find it (the suite's proof that the check works).
#include <windows.h>
#include <cstdio>

int main()
{
    HANDLE heap = GetProcessHeap();
    volatile char* block = static_cast<volatile char*>(HeapAlloc(heap, 0, 13));
    if (!block)
        return 2;
    block[13] = 1;
    HeapFree(heap, 0, const_cast<char*>(block));
    void* next = HeapAlloc(heap, 0, 13);
    HeapFree(heap, 0, next);
    std::puts("heap probe finished");
    return 0;
}
