// The texts of the cellular-noise program of mode-6 soil faces, as the
// program has always carried them, lines joined by LF. The fragment text
// needs GLSL 1.30 (integer & and abs, array constructors), so it is led by a
// version line. Only this file is laid out by hand.
// clang-format off
#pragma once

namespace qvx::plot_rec_tris_renderer {

// Passes the fragment text an object-space position in rawpos, scaled by factor, so the noise
// pattern sticks to the object and does not swim when the view moves; doubling factor halves the
// size of the pattern. The light vector is the difference of light.xyz and the eye-space vertex,
// so light has to be given in eye space. The varying names and types must agree with those
// declared at the top of the fragment text, or the two will not link. ftransform gives the same
// position as the fixed pipeline, so depths match faces drawn without this program.
inline constexpr const char* kNoiseVertexLines = R"GLSL(varying vec3 normal, lightDir, eyeVec, rawpos;
varying vec4 FrontColor;
uniform vec4 light;
uniform float factor;

void main()
{
 gl_FrontColor = gl_Color;
	normal = gl_NormalMatrix * gl_Normal;

 rawpos = factor * gl_Vertex.xyz;
	vec3 vVertex = vec3(gl_ModelViewMatrix * gl_Vertex);

	lightDir = vec3(light.xyz - vVertex);
	eyeVec = -vVertex;

	gl_Position = ftransform();
})GLSL";

// Worley finds the distances to the two nearest scattered points, F[0] <= F[1], kept squared until
// its end. AddSamples derives a cell's points from its coordinates alone, so neighbouring
// fragments agree on them. The fragment's own cell goes first to make F[1] small; another cell is
// visited only if its nearest face, edge or corner is closer than F[1]. With F[1] = 0.09 and x2 =
// 0.25 the cell at x - 1 is skipped. In main, F[0] = 1 and F[1] = 2 give 0.56, then 1 -
// sqrt(0.44), about 0.34, averaged with the face colour; alpha is kept.
inline constexpr const char* kNoiseFragmentLines = R"GLSL(varying vec3 normal, lightDir, eyeVec, rawpos;
varying vec4 FrontColor;

int Poisson_count[256] = int[]
(4,3,1,1,1,2,4,2,2,2,5,1,0,2,1,2,2,0,4,3,2,1,2,1,3,2,2,4,2,2,5,1,2,3,2,2,2,2,2,3,
 2,4,2,5,3,2,2,2,5,3,3,5,2,1,3,3,4,4,2,3,0,4,2,2,2,1,3,2,2,2,3,3,3,1,2,0,2,1,1,2,
 2,2,2,5,3,2,3,2,3,2,2,1,0,2,1,1,2,1,2,2,1,3,4,2,2,2,5,4,2,4,2,2,5,4,3,2,2,5,4,3,
 3,3,5,2,2,2,2,2,3,1,1,4,2,1,3,3,4,3,2,4,3,3,3,4,5,1,4,2,4,3,1,2,3,5,3,2,1,3,1,3,
 3,3,2,3,1,5,5,4,2,2,4,1,3,4,1,5,3,3,5,3,4,3,2,2,1,1,1,1,1,2,4,5,4,5,4,2,1,5,1,1,
 2,3,3,3,2,5,2,3,3,2,0,2,1,1,4,2,1,3,2,1,2,2,3,2,5,5,3,4,5,5,2,4,4,5,3,2,2,2,1,4,
 2,3,3,4,2,5,4,2,4,2,2,2,4,5,3,2);
#define DENSITY_ADJUSTMENT  0.398150
const int max_order = 2;
float F[3];
void AddSamples(int xi, int yi, int zi, vec3 at)
{
  float dx, dy, dz, fx, fy, fz, d2;
  int i, j, index, count;
  int seed, this_id;
  seed=702395077*xi + 915488749*yi + 2120969693*zi;
  count=Poisson_count[seed & 0xFF];
  seed=1402024253*seed+586950981;
  for (j=0; j<count; j++)
  {
    this_id=seed;
    seed=1402024253*seed+586950981;
    fx=(float(abs(seed))+0.5)*(1.0/4294967296.0);
    seed=1402024253*seed+586950981;
    fy=(float(abs(seed))+0.5)*(1.0/4294967296.0);
    seed=1402024253*seed+586950981;
    fz=(float(abs(seed))+0.5)*(1.0/4294967296.0);
    seed=1402024253*seed+586950981;
     dx=float(xi)+fx-at[0];
     dy=float(yi)+fy-at[1];
     dz=float(zi)+fz-at[2];
     d2=dx*dx+dy*dy+dz*dz;
     if (d2<F[max_order-1])
     {
    	  index=max_order;
	      while (index>0 && d2<F[index-1]) index--;
		  for (i=max_order-1; i-->index;)
		    {
		      F[i+1]=F[i];
		    }
		  F[index]=d2;
     }
  }
}
void Worley(vec3 at)
{
  float x2,y2,z2, mx2, my2, mz2;
  vec3 new_at;
  ivec3 int_at;
  int i;
  for (i=0; i<max_order; i++) F[i]=999999.9;
  new_at = DENSITY_ADJUSTMENT * at;
  int_at = ivec3(floor(new_at));
 AddSamples(int_at[0], int_at[1], int_at[2], new_at);
   x2=new_at[0]-int_at[0];
   y2=new_at[1]-int_at[1];
   z2=new_at[2]-int_at[2];
   mx2=(1.0-x2)*(1.0-x2);
   my2=(1.0-y2)*(1.0-y2);
   mz2=(1.0-z2)*(1.0-z2);
   x2*=x2;
   y2*=y2;
   z2*=z2;
  if (x2<F[max_order-1])  AddSamples(int_at[0]-1, int_at[1]  , int_at[2]  , new_at);
  if (y2<F[max_order-1])  AddSamples(int_at[0]  , int_at[1]-1, int_at[2]  , new_at);
  if (z2<F[max_order-1])  AddSamples(int_at[0]  , int_at[1]  , int_at[2]-1, new_at);
  if (mx2<F[max_order-1]) AddSamples(int_at[0]+1, int_at[1]  , int_at[2]  , new_at);
  if (my2<F[max_order-1]) AddSamples(int_at[0]  , int_at[1]+1, int_at[2]  , new_at);
  if (mz2<F[max_order-1]) AddSamples(int_at[0]  , int_at[1]  , int_at[2]+1, new_at);
  if ( x2+ y2<F[max_order-1]) AddSamples(int_at[0]-1, int_at[1]-1, int_at[2]  , new_at);
  if ( x2+ z2<F[max_order-1]) AddSamples(int_at[0]-1, int_at[1]  , int_at[2]-1, new_at);
  if ( y2+ z2<F[max_order-1]) AddSamples(int_at[0]  , int_at[1]-1, int_at[2]-1, new_at);
  if (mx2+my2<F[max_order-1]) AddSamples(int_at[0]+1, int_at[1]+1, int_at[2]  , new_at);
  if (mx2+mz2<F[max_order-1]) AddSamples(int_at[0]+1, int_at[1]  , int_at[2]+1, new_at);
  if (my2+mz2<F[max_order-1]) AddSamples(int_at[0]  , int_at[1]+1, int_at[2]+1, new_at);
  if ( x2+my2<F[max_order-1]) AddSamples(int_at[0]-1, int_at[1]+1, int_at[2]  , new_at);
  if ( x2+mz2<F[max_order-1]) AddSamples(int_at[0]-1, int_at[1]  , int_at[2]+1, new_at);
  if ( y2+mz2<F[max_order-1]) AddSamples(int_at[0]  , int_at[1]-1, int_at[2]+1, new_at);
  if (mx2+ y2<F[max_order-1]) AddSamples(int_at[0]+1, int_at[1]-1, int_at[2]  , new_at);
  if (mx2+ z2<F[max_order-1]) AddSamples(int_at[0]+1, int_at[1]  , int_at[2]-1, new_at);
  if (my2+ z2<F[max_order-1]) AddSamples(int_at[0]  , int_at[1]+1, int_at[2]-1, new_at);
  if ( x2+ y2+ z2<F[max_order-1]) AddSamples(int_at[0]-1, int_at[1]-1, int_at[2]-1, new_at);
  if ( x2+ y2+mz2<F[max_order-1]) AddSamples(int_at[0]-1, int_at[1]-1, int_at[2]+1, new_at);
  if ( x2+my2+ z2<F[max_order-1]) AddSamples(int_at[0]-1, int_at[1]+1, int_at[2]-1, new_at);
  if ( x2+my2+mz2<F[max_order-1]) AddSamples(int_at[0]-1, int_at[1]+1, int_at[2]+1, new_at);
  if (mx2+ y2+ z2<F[max_order-1]) AddSamples(int_at[0]+1, int_at[1]-1, int_at[2]-1, new_at);
  if (mx2+ y2+mz2<F[max_order-1]) AddSamples(int_at[0]+1, int_at[1]-1, int_at[2]+1, new_at);
  if (mx2+my2+ z2<F[max_order-1]) AddSamples(int_at[0]+1, int_at[1]+1, int_at[2]-1, new_at);
  if (mx2+my2+mz2<F[max_order-1]) AddSamples(int_at[0]+1, int_at[1]+1, int_at[2]+1, new_at);
  for (i=0; i<max_order; i++)
    {
      F[i]=sqrt(F[i])*(1.0/DENSITY_ADJUSTMENT);
    }
}
void main (void)
{
 Worley(rawpos);
	vec4 mat_color = vec4(1.0 - sqrt(1.0 - clamp((0.03 * F[1] + 0.5 * F[0]),0.0,1.0)));
	vec4 final_color = 0.5 * (gl_Color + mat_color);
	final_color.a = gl_Color.a;





	gl_FragColor = final_color;
})GLSL";

}  // namespace qvx::plot_rec_tris_renderer
// clang-format on
