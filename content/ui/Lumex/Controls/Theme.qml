// The one place that names colours, type and sizes. Sizes are in pixels of the 1920 x 1080 reference frame; the root
// scales the whole interface to the window.
pragma Singleton
import QtQuick

QtObject {
    // Surfaces
    readonly property color card: "#fff8ea"
    readonly property color cardLip: "#d9c7a5"
    readonly property color tray: "#24384a"
    readonly property color trayLip: "#1a2936"
    readonly property color track: "#e8dcc4"
    readonly property color shade: "#66000000"

    // Ink
    readonly property color ink: "#2b2f36"
    readonly property color muted: "#75664a"
    readonly property color inkOnColour: "#ffffff"
    readonly property color gain: "#3aa757"

    // What a control does, by its colour
    readonly property color go: "#3aa757"
    readonly property color premium: "#2f8fd8"
    readonly property color collect: "#f08c1e"
    readonly property color stop: "#e2503c"
    readonly property color gold: "#f0b429"
    readonly property color neutral: "#8f98a3"

    // Rarities, from the most common
    readonly property var rarities: ["#9aa3ad", "#2f8fd8", "#9b59d0", "#f0b429"]

    // Type: Lato, heavy, nothing under 22 px
    readonly property string font: "Lato"
    readonly property int heavy: Font.Black
    readonly property int bold: Font.Bold
    readonly property int textSmall: 22
    readonly property int textBody: 26
    readonly property int textLarge: 32
    readonly property int textTitle: 40
    readonly property int textHuge: 56

    // Shapes
    readonly property int radius: 22
    readonly property int radiusSmall: 14
    readonly property int lip: 6
    readonly property int controlHeight: 76
    readonly property int gap: 16
    readonly property int padding: 24

    // Motion: short and eased
    readonly property int quick: 150
    readonly property int normal: 220
    readonly property int slow: 300

    // A button's colour by the name of what it does.
    function actionColour(kind) {
        switch (kind) {
        case "premium": return premium
        case "collect": return collect
        case "stop": return stop
        case "gold": return gold
        case "neutral": return neutral
        default: return go
        }
    }

    function rarityColour(index) {
        return rarities[Math.max(0, Math.min(rarities.length - 1, index))]
    }

    // The darker edge under a raised surface of this colour.
    function lipOf(colour) {
        return Qt.darker(colour, 1.35)
    }

    // Where the picture of an icon key lives. Icons are drawn on a 64 grid and scale without loss.
    function icon(key) {
        return key ? Qt.resolvedUrl("../../../icons/" + key + ".svg") : ""
    }
}
