#pragma once
// The program's resources live in a static library; the linker keeps them only when something calls this.
void initAlbumoraResources();
