// The command line reaching for a screen.
#include "reports/screens/untPrvSatis.h"
