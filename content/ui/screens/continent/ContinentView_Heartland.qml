import QtQuick
import Lumex

// The Heartland continent: the three maps' own landscapes laid out west to east, California, Colorado and Ohio, as
// sheets on the sea. Each sheet holds the placement of its map's pin. The sheets are drawn by lumex-landscape.
Item {
    id: root
    anchors.fill: parent

    Script { type: "ContinentComponent"; fields: ({ mapSpawnPointContainer: sheets }) }

    Item {
        id: sheets
        width: 1400
        height: 560
        anchors.centerIn: parent
        scale: Math.min(root.width / width, root.height / height)

        Repeater {
            model: [
                { map: "California", x: 20, y: 250, turn: -2 },
                { map: "Colorado", x: 480, y: 24, turn: 1.5 },
                { map: "Ohio", x: 940, y: 250, turn: -1 }
            ]
            delegate: Item {
                x: modelData.x
                y: modelData.y
                width: 440
                height: 244
                rotation: modelData.turn
                Image {
                    anchors.fill: parent
                    source: "Landscape_" + modelData.map + ".png"
                    sourceClipRect: Qt.rect(0, 20, 812, 450)
                    smooth: true
                    mipmap: true
                }
            }
        }
        // Where the pins stand: the middle of each sheet.
        Item {
            x: 240; y: 372
            Script { type: "ContinentMapPinPlacement"; fields: ({ mapDefinitionName: "California" }) }
        }
        Item {
            x: 700; y: 146
            Script { type: "ContinentMapPinPlacement"; fields: ({ mapDefinitionName: "Colorado" }) }
        }
        Item {
            x: 1160; y: 372
            Script { type: "ContinentMapPinPlacement"; fields: ({ mapDefinitionName: "Ohio" }) }
        }
    }
}
