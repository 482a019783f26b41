// Identifiers of the shell's resources, shared by the code and the resource script.
#pragma once

#define PRISMORA_DESCRIPTION_STRING 1
#define PRISMORA_ICON_GROUP 1
#define PRISMORA_CONFIG_DIALOG 104
#define PRISMORA_USE_MIRRORS_CHECKBOX 1001
