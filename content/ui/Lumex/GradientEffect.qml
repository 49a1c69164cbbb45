import QtQuick
import Lumex.Engine

// A gradient shadow or outline of a label: copies of the label's shape moved by the distance (x to the right, y up),
// coloured from `bottomColour` at the label's bottom edge to `topColour` at its top by the height where each copy is
// drawn. Declare it before its label, so that it is drawn underneath. Its behaviour sets `shape`, the offsets and
// whether it is drawn.
ShaderEffect {
    id: effect
    readonly property string kind: "GradientEffect"
    property Item source
    // The settings the behaviour starts from.
    property real distanceX: 2
    property real distanceY: -3
    property color bottomColour: Theme.textShadowBottom
    property color topColour: Theme.textShadowTop
    // What the behaviour draws: "shadow" or "outline", offset by the held distance.
    property string shape: "shadow"
    property real offsetX: distanceX
    property real offsetY: distanceY
    property bool drawn: true

    readonly property real margin: Math.ceil(Math.max(Math.abs(offsetX), Math.abs(offsetY))) + 1
    x: source ? source.x - margin : 0
    y: source ? source.y - margin : 0
    width: source ? source.width + 2 * margin : 0
    height: source ? source.height + 2 * margin : 0
    visible: drawn && source !== null && source.visible

    property variant picture: ShaderEffectSource {
        sourceItem: effect.source
        hideSource: false
        live: true
        sourceRect: Qt.rect(-effect.margin, -effect.margin, effect.width, effect.height)
    }
    property vector2d offset: Qt.vector2d(width > 0 ? offsetX / width : 0, height > 0 ? -offsetY / height : 0)
    property vector4d label: Qt.vector4d(width > 0 ? margin / width : 0, height > 0 ? margin / height : 0,
                                         width > 0 ? 1 - margin / width : 1, height > 0 ? 1 - margin / height : 1)
    property real outline: shape === "outline" ? 1 : 0
    fragmentShader: Qt.resolvedUrl("shaders/gradient_effect.frag.qsb")

    Script { type: effect.shape === "outline" ? "OutlineGradient" : "ShadowGradient" }
}
