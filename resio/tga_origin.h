// Where a TGA picture's first stored row goes. Files say it in their origin
// bits; textures made for readers that never looked at them expect the first
// stored row at the top, unmirrored. Program-wide, set from the settings.
#pragma once

enum class TgaOrigin { Honour, Ignore };

void SetTgaOrigin(TgaOrigin origin);
TgaOrigin CurrentTgaOrigin();
