#include "help_window/tform2.h"

QString HelpText()
{
    return QStringLiteral(
        "Komplikovaná jména pište podle následujících vzorů:\n"
        "\n"
        "  Karel Hynek Mácha            ->  Mácha\n"
        "  Jan Amos Komenský            ->  Komenský\n"
        "\n"
        "Místo celého křestního jména autora (je-li vyžadováno) můžete, \n"
        "pokud celé nevíte, napsat pouze první písmeno.\n"
        "\n"
        "Některá díla jsou anonymní: do kolonky Příjmení napište \"neznámý\".\n"
        "\n"
        "Pro zachování atmosféry zkoušení ve škole se snažte odpovídat co \n"
        "nejrychleji.\n");
}
