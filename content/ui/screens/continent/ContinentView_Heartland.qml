import QtQuick
import Lumex

// The Heartland continent: the three maps' own landscapes laid out west to east, California, Colorado and Ohio, as
// sheets on the sea. Each sheet holds the placement of its map's pin. The sheets are drawn by lumex-landscape.
Item {
    id: root
    anchors.fill: parent

    Script { type: "ContinentComponent"; fields: ({ mapSpawnPointContainer: sheets }) }

    // Laid out on a 1400 x 560 plan, fitted to the space it is given; the pins keep their own size.
    Item {
        id: sheets
        readonly property real unit: Math.min(root.width / 1400, root.height / 560)
        width: 1400 * unit
        height: 560 * unit
        anchors.centerIn: parent

        Repeater {
            model: [
                { map: "California", x: 20, y: 250, turn: -2 },
                { map: "Colorado", x: 480, y: 24, turn: 1.5 },
                { map: "Ohio", x: 940, y: 250, turn: -1 }
            ]
            delegate: Item {
                x: modelData.x * sheets.unit
                y: modelData.y * sheets.unit
                width: 440 * sheets.unit
                height: 244 * sheets.unit
                rotation: modelData.turn
                Image {
                    // The drawing is read at the size the sheet is drawn, whole pixels, so that it needs no smaller
                    // copies of itself to be drawn smooth; the strip of sea along its top and bottom is cut off.
                    readonly property int shownWidth: Math.max(1, Math.ceil(parent.width))
                    anchors.fill: parent
                    source: "Landscape_" + modelData.map + ".png"
                    sourceSize: Qt.size(shownWidth, Math.round(shownWidth * 548 / 812))
                    sourceClipRect: Qt.rect(0, Math.round(shownWidth * 20 / 812), shownWidth,
                                            Math.round(shownWidth * 450 / 812))
                    smooth: true
                }
            }
        }
        // Where the pins stand: the middle of each sheet.
        Item {
            x: 240 * sheets.unit; y: 372 * sheets.unit
            Script { type: "ContinentMapPinPlacement"; fields: ({ mapDefinitionName: "California" }) }
        }
        Item {
            x: 700 * sheets.unit; y: 146 * sheets.unit
            Script { type: "ContinentMapPinPlacement"; fields: ({ mapDefinitionName: "Colorado" }) }
        }
        Item {
            x: 1160 * sheets.unit; y: 372 * sheets.unit
            Script { type: "ContinentMapPinPlacement"; fields: ({ mapDefinitionName: "Ohio" }) }
        }
    }
}
