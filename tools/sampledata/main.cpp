// Makes the sample data set in the given folder:
//   velmora_sampledata <install folder>
#include <iostream>

#include "SampleData.h"

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " <install folder>\n";
        return 2;
    }
    const velmora::sampledata::Result r = velmora::sampledata::generate(argv[1], std::cout);
    return r == velmora::sampledata::Result::Failed ? 1 : 0;
}
