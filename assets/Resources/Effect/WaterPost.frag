#version 330 core
// A ring of water spreading over the play image. The ring sits _curWaveDis
// (in screen fractions) from _startPos and is _waveWidth wide; inside it the
// image is pushed along the ring's normal by a ripple whose frequency grows
// with _distanceFactor and which travels with _timeFactor; _totalFactor
// scales the whole push. The push fades as the ring grows, so a wave that
// has crossed the screen leaves the image still.
in vec2 v_UV;
uniform sampler2D u_MainTex;
uniform float _distanceFactor;
uniform float _timeFactor;
uniform float _totalFactor;
uniform float _waveWidth;
uniform float _curWaveDis;
uniform vec4 _startPos;
out vec4 o_Color;

void main() {
  vec2 toPixel = v_UV - _startPos.xy;
  float dis = length(toPixel);
  vec2 dir = dis > 1e-5 ? toPixel / dis : vec2(0.0);
  float fromRing = dis - _curWaveDis;
  float inRing = clamp(1.0 - abs(fromRing) / max(_waveWidth, 1e-4), 0.0, 1.0);
  float fade = clamp(1.0 - _curWaveDis, 0.0, 1.0);
  float ripple = sin(_distanceFactor * dis + _timeFactor * _curWaveDis);
  vec2 offset = dir * ripple * 0.01 * _totalFactor * inRing * fade;
  vec4 colour = texture(u_MainTex, v_UV + offset);
  // A faint sheen on the crest, so the ring reads on a dark background too.
  colour.rgb += vec3(0.06) * max(ripple, 0.0) * inRing * fade * _totalFactor;
  o_Color = colour;
}
