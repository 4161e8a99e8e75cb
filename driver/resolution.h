// Passes 2 to 4: constant references, label references, breakpoints.
#pragma once

void resolveConstantReferences();
void resolveLabelReferences();
void processBreakpoints();
